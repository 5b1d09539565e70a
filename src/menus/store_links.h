#pragma once

#include <string>

namespace hy {

class Services;

// The store's page of the maker's other titles.
std::string DeveloperPageUrl(const Services& services);
// The game's own details page, by the package identifier the platform reports.
std::string DetailsPageUrl(const Services& services);
// The invitation text offered through the share sheet.
std::string ShareInvitation(const Services& services);

}  // namespace hy
