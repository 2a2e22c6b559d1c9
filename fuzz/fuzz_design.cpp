// libFuzzer target: `zarvolin design` requests. Any text is either refused
// as a malformed request (what the command turns into exit 64) or gives,
// for each of its first requests, one record that is valid JSON (a number
// that is none is written null, never nan or inf): a design or the
// dialogue's refusal.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/design_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<zv::DesignRequest> requests;
  try {
    requests = zv::parseDesignRequests(text);
  } catch (const std::exception&) {
    return 0;
  }
  // A design takes milliseconds: a few of them are enough to reach every
  // road.
  if (requests.size() > 3) requests.resize(3);
  for (const zv::DesignRequest& rq : requests) {
    const zv::DesignOutcome o = zv::designFromRequest(rq, "fuzz", zv::DesignOptions{});
    const nlohmann::json j = nlohmann::json::parse(o.record, nullptr, false);
    if (j.is_discarded() || !j.is_object() || o.ok == j.contains("error")) std::abort();
  }
  return 0;
}
