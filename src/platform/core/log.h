#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hy {

// Diagnostic lines of the game and the engine. They carry no behaviour; tests read them.
class Log {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
  };

  void Info(const std::string& text) { Write(Level::Info, text); }
  void Error(const std::string& text) { Write(Level::Error, text); }
  void Write(Level level, const std::string& text);

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(const std::string& fragment) const;
  size_t Count(const std::string& exactText) const;
  void Clear() { lines_.clear(); }
  // Also print every line (stderr in the front end); nullptr to stop.
  void SetEcho(std::ostream* out) { echo_ = out; }
  // Keep at most this many lines in memory, dropping the oldest.
  void SetCapacity(size_t n) { capacity_ = n; }

 private:
  std::vector<Line> lines_;
  std::ostream* echo_ = nullptr;
  size_t capacity_ = 100000;
};

}  // namespace hy
