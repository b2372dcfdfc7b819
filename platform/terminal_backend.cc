// Placeholder until the ncursesw back end lands.
#include "platform/terminal_backend.h"

#include <cstdio>
#include <cstdlib>

namespace pf::platform {

struct TerminalBackend::State {};

TerminalBackend::TerminalBackend() : state_(std::make_unique<State>()) {}
TerminalBackend::~TerminalBackend() = default;

std::unique_ptr<TerminalBackend> TerminalBackend::start(std::string_view) {
  return std::unique_ptr<TerminalBackend>(new TerminalBackend());
}

bool TerminalBackend::colourCapable() const { return true; }
void TerminalBackend::present(const DisplayAdapter&) {}
std::string TerminalBackend::readKey(bool) { return "\x1b"; }
void TerminalBackend::tone(int, int) {}

void TerminalBackend::startProgram(const std::string& name, std::span<const std::string>) {
  std::fprintf(stderr, "would start %s\n", name.c_str());
  std::exit(0);
}

void TerminalBackend::endProgram(int exitStatus, std::span<const std::string>) {
  std::exit(exitStatus);
}

}  // namespace pf::platform
