// Control of the stand-in host's commands, coordinate systems, views, drawing view window and
// crosshair. Not part of the host's own interface.
#pragma once

#include "kds.h"
#include "kvwin32.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvsim {

// One kds_command call: its arguments as the caller typed them (an owned chain, KV_T_* types),
// their printed forms (texts as given, points "x,y,z", numbers "%.6g"), the printed line
// ("_.UCS _World") and the result.
struct CommandCall {
    std::shared_ptr<const resbuf> args;
    std::vector<std::string> printed;
    std::string line;
    int result = KV_ERROR;
};
const std::vector<CommandCall>& commands();
void clearCommands();
// Called with each call before the host carries it out (the system variables as the caller
// left them); null removes it.
void setCommandHook(std::function<void(const CommandCall&)> hook);

// The named coordinate systems of the drawing (world origin and axes), in the order filed.
struct NamedUcs {
    std::string name;
    double origin[3];
    double xDir[3];
    double yDir[3];
};
std::vector<NamedUcs> namedUcss();
// Files one as UCS Save would (replacing one of the same name, case ignored).
void fileNamedUcs(const NamedUcs& ucs);

// One kds_setview call: the view table (an owned copy), the viewport argument and the result.
struct SetViewCall {
    std::shared_ptr<const resbuf> view;
    int vport = 0;
    int result = KV_ERROR;
};
const std::vector<SetViewCall>& setViewCalls();

// The drawing view (kvedGetKorvDwgView) is a window on the virtual screen; after reset it covers
// (0, 0)-(800, 600). Move it with kvwin32sim::setWindowRect.
RECT defaultDwgViewRect();

// The host's crosshair and UCS icon: shown after reset; each shutCursorAndIconOff call with its
// two arguments, in order.
bool crosshairShown();
const std::vector<std::pair<int, int>>& crosshairCalls();

// Moves the mouse (SetCursorPos) and hands WM_MOUSEMOVE for the window under it to the window
// watchers; gives the message as they left it.
tagMSG moveMouse(int x, int y);

} // namespace korvsim
