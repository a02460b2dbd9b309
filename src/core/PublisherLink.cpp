/*
 * Builds the address on the first call and returns that same string afterwards.
 */
#include "core/PublisherLink.h"

namespace PublisherLink {

const std::string& page() {
    static const std::string address = "https://ombrix.example.org/games";
    return address;
}

} // namespace PublisherLink
