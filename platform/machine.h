#ifndef PF_PLATFORM_MACHINE_H_
#define PF_PLATFORM_MACHINE_H_

#include "platform/backend.h"
#include "platform/display_adapter.h"
#include "platform/drive_table.h"
#include "platform/file_service.h"

namespace pf::platform {

// The stand-in PC a program runs on: its display adapter, the back end
// that stands for screen, keyboard, speaker and program loader, the DOS
// file services and the drive table. The program's main() builds one and
// hands it down; nothing of it is global.
struct Machine {
  DisplayAdapter& display;
  Backend& backend;
  FileService& files;
  const DriveTable& drives;
};

}  // namespace pf::platform

#endif  // PF_PLATFORM_MACHINE_H_
