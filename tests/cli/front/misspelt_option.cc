// Built by the test suite twice, never linked: asking for an option's
// value by a name no declaration has must not compile, and the same
// request spelt right must.
#include "cli/front/option_table.h"

std::optional<std::uint64_t> Points(const keldrix::cli::Invocation& words, std::string& error) {
#ifdef KELDRIX_SPELT_RIGHT
  return words.Whole("--points", error);
#else
  return words.Whole("--pionts", error);
#endif
}
