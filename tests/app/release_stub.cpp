// A release for the update tests: answers --version as the program does (or, built as the
// silent one, never answers), and otherwise ends with 1, so an installed one can be told.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
#ifdef RELEASE_STUB_SILENT
    std::this_thread::sleep_for(std::chrono::seconds(60));
#endif
    std::printf("Mixwright %s\n", RELEASE_STUB_VERSION);
    return 0;
  }
  return 1;
}
