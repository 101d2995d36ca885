// The session bus the program takes: named in DBUS_SESSION_BUS_ADDRESS for
// Qt before it starts, "disabled:" when there is none of the person's own
// or it does not answer.
#pragma once

#include <string>

namespace forms::detail {

// `program` names the program in the one line told when the bus keeps silent.
void ChooseSessionBus(const std::string& program);

}  // namespace forms::detail
