// The floor of the command line's start-up: a C++ program linked wholly
// statically that prints one line and ends. What `keldrix --version` costs
// beyond it is loading the C library and the program's own size.
#include <cstdio>

int main() {
  std::fputs("keldrix 1.0\n", stdout);
  return 0;
}
