/*
 * Keeps recent log lines in memory for searching and echoes each to a stream if one is set.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <ostream>

namespace hy {

void Log::Write(Level level, const std::string& text) {
  // Dropping over half at once spares an erase per line: with capacity 10, the eleventh write
  // removes 6 and leaves 5.
  if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2 + 1);
  lines_.push_back({level, text});
  if (echo_) *echo_ << (level == Level::Error ? "error: " : "") << text << '\n';
}

bool Log::Contains(const std::string& fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

size_t Log::Count(const std::string& exactText) const {
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                           [&](const Line& l) { return l.text == exactText; }));
}

}  // namespace hy
