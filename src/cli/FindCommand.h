#pragma once

#include <vector>

class PortMap;
struct CliRequest;
struct PortArgument;

// quorvel-radio find: the read command to each port at once, one line per port with what came
// back. `ports` are those given, or every present port when none was. 0 when at least one
// receiver answered, 1 otherwise.
int runFind(const CliRequest &request, std::vector<PortArgument> ports, const PortMap &map);
