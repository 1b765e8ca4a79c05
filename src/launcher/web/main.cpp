// The web page's entry: runs the program on the emulated PC in the page, again and again. Each
// run ends as on DOS, with the screen left in text mode; the page then waits for the user to start
// it again, and another data file chosen at any time starts a new run with it.
#include <cstdio>
#include <string>

#include "common/exit_status.h"
#include "hosts/web/web_host.h"
#include "hosts/web/web_page.h"
#include "machine/fault.h"
#include "run/memory_file.h"
#include "run/run_program.h"

namespace {

struct Run {
  bool restarted = false;  // cut short by another data file
  uint8_t status = 0;
  std::string console;  // what the program printed
};

Run RunOnce() {
  vrk::MemoryFile console;
  vrk::hosts::WebHost host;
  vrk::machine::Trace trace(nullptr);
  Run run;
  try {
    run.status = vrk::RunProgram(vrk::machine::Settings{}, host, trace, console.File());
  } catch (const vrk::hosts::RestartRequest&) {
    run.restarted = true;
  } catch (const vrk::machine::MachineFault& fault) {
    std::fprintf(console.File(), "vrk-info: internal fault: %s\n", fault.what());
    run.status = vrk::exit_status::Internal;
  }
  run.console = console.Text();
  return run;
}

}  // namespace

int main() {
  for (;;) {
    vrk::hosts::web_page::LoadDataFile();
    vrk::hosts::web_page::SetState("running");
    const Run run = RunOnce();
    if (run.restarted) continue;
    vrk::hosts::web_page::ShowEnd(run.status, run.console);
    vrk::hosts::web_page::Wait(std::nullopt, false, true);
    vrk::hosts::web_page::RestartRequested();  // the run starts again either way
  }
}
