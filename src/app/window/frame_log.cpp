/*
 * Writes measured frames as CSV: one header line when the file opens, then one line for each
 * record.
 */
#include "app/window/frame_log.h"

#include <fmt/format.h>

namespace hy {

std::string FrameLogHeader() {
  return "frame,ms,simulation_ms,scene3d_ms,interface_ms,present_ms,lists_ms,shadows_ms,insets_ms,"
         "draw_calls,"
         "inset_draw_calls,insets_drawn,insets_begun,insets_finished,insets_shown,kept_shadows_"
         "drawn,shadow_box_stepped,"
         "shadow_casters,interface_rebuilt";
}

std::string FrameLogLine(const FrameRecord& r) {
  // The values must stand in the order of the names in FrameLogHeader, nineteen in both; times get
  // three decimals and flags become 1 or 0.
  return fmt::format(
      "{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{},{},{},{},{},{},{},{},{},{}",
      r.frame, r.ms, r.simulationMs, r.scene3dMs, r.interfaceMs, r.presentMs, r.listsMs,
      r.shadowsMs, r.insetsMs, r.drawCalls, r.insetDrawCalls, r.insetsDrawn, r.insetsBegun,
      r.insetsFinished, r.insetsShown, r.keptShadowsDrawn ? 1 : 0, r.shadowBoxStepped ? 1 : 0,
      r.shadowCasters, r.interfaceRebuilt ? 1 : 0);
}

FrameLog::~FrameLog() {
  if (file_) std::fclose(file_);
}

bool FrameLog::Open(const std::string& path, std::string& error) {
  // Opening again closes the earlier file first; mode "w" then empties whatever the path held.
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error = "cannot write the frame log '" + path + "'";
    return false;
  }
  std::fprintf(file_, "%s\n", FrameLogHeader().c_str());
  return true;
}

void FrameLog::Write(const FrameRecord& r) {
  // Without an open file the record is dropped quietly.
  if (file_) std::fprintf(file_, "%s\n", FrameLogLine(r).c_str());
}

}  // namespace hy
