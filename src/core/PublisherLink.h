#pragma once
// Where the title screen's publisher button leads: the publisher's page,
// opened in the system browser. A setting of the release, like the store
// page the rating buttons open.
#include <string>

namespace PublisherLink {

// The publisher's web page.
const std::string& page();

} // namespace PublisherLink
