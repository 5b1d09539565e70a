#pragma once

#include <cstdio>
#include <string>

namespace hy {

// One measured frame of --timing, as the per-frame log writes it: its time and what it drew, so a
// slow frame can be matched to the work that made it slow.
struct FrameRecord {
  int frame = 0;  // counted from the first measured frame
  double ms = 0;  // the whole frame, as the timing report counts it
  // Its parts as the report splits them: the 3D view and the interface are what handing them to
  // the driver took, or with --timing-parts what drawing them took to glFinish.
  double simulationMs = 0, scene3dMs = 0, interfaceMs = 0, presentMs = 0;
  // With --timing-parts, each timed to glFinish; else 0.
  double listsMs = 0, shadowsMs = 0, insetsMs = 0;
  int drawCalls = 0;       // all of them, the shadow pass and the insets included
  int insetDrawCalls = 0;  // of them, the insets'
  int insetsDrawn = 0;     // insets drawn whole afresh this frame
  // Insets whose new picture was begun (its first half drawn) or finished (the rest drawn) this
  // frame, and those shown again from their kept picture without drawing anything.
  int insetsBegun = 0, insetsFinished = 0;
  int insetsShown = 0;
  bool keptShadowsDrawn = false;  // the scenery's kept shadow map was drawn again
  bool shadowBoxStepped = false;
  int shadowCasters = 0;
  bool interfaceRebuilt = false;  // the interface was batched and uploaded anew
};

// The CSV line of column names, and one record as a line of it.
std::string FrameLogHeader();
std::string FrameLogLine(const FrameRecord& r);

// A CSV file of FrameRecords, written as the frames come; off when no path is given.
class FrameLog {
 public:
  FrameLog() = default;
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;
  // False with the reason when the file cannot be made.
  bool Open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  void Write(const FrameRecord& r);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace hy
