#pragma once

// Store keys of the adverts and the rating prompts (int flags; 1 = yes).
namespace hy::keys {
inline constexpr const char* kAdsOff = "ads";                   // adverts removed for good
inline constexpr const char* kTimesLaunched = "TimesLaunched";  // starts of the review prompt
inline constexpr const char* kRated = "rate";                   // the rate button was pressed
}  // namespace hy::keys
