// TestServers: the set of test servers that ctest allotted, as scripts/test-env.sh describes it.
#include "tests/support/TestServers.h"

#include <cstdlib>
#include <fstream>
#include <string>

void UseAllottedTestServers() {
  // ctest names the allotted resource as "id:ID,slots:1" in one group, "servers".
  const char* allotted = std::getenv("CTEST_RESOURCE_GROUP_0_SERVERS");
  const char* runtime = std::getenv("KEST_TEST_RUNTIME");
  if (allotted == nullptr || runtime == nullptr) return;
  std::string id = allotted;
  if (id.rfind("id:", 0) != 0) return;
  id = id.substr(3, id.find(',') - 3);
  std::ifstream in(std::string(runtime) + "/set-" + id + ".env");
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
    }
  }
}
