/*
 * Builds the store addresses and the share text from the host and package identifier the services
 * report; the invitation reuses the details address, so the two cannot drift apart.
 */
#include "menus/store_links.h"

#include "platform/services/services.h"

namespace hy {

std::string DeveloperPageUrl(const Services& services) {
  return "https://" + services.storeHost() + "/store/apps/developer?id=Brindlecast";
}

std::string DetailsPageUrl(const Services& services) {
  return "https://" + services.storeHost() +
         "/store/apps/details?id=" + services.packageIdentifier();
}

std::string ShareInvitation(const Services& services) {
  return "Install this amazing game! " + DetailsPageUrl(services);
}

}  // namespace hy
