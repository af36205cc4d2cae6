// Problems said once per object and process.
#include "report_once.h"

#include <mutex>
#include <set>

namespace pmx::dos {

bool firstReport(const std::string& key) {
  static std::mutex lock;
  static auto* said = new std::set<std::string>();  // never destroyed: reports may come at exit
  std::lock_guard<std::mutex> guard(lock);
  return said->insert(key).second;
}

}  // namespace pmx::dos
