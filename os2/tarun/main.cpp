// tarunos2 [DATA FILE]

#include "agent.h"

int main(int argc, char** argv) {
    return tamrel::tarun::RunAgentMain(argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt);
}
