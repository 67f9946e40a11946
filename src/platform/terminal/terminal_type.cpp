/*
 * Treats an empty cup capability string as no cursor addressing.
 */
#include "platform/terminal/terminal_type.h"

#include "platform/terminal/output_capabilities.h"

namespace keldrix {

bool AddressesTheCursor() {
  return !StringCapability("cup").empty();
}

}  // namespace keldrix
