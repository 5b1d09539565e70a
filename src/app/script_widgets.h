#pragma once

namespace hy {

class ScriptActions;

// Script actions that operate the form widgets as a player would: `type NAME TEXT`,
// `select NAME INDEX`, `toggle NAME on|off` and `slide NAME VALUE`.
void AddWidgetActions(ScriptActions& actions);

}  // namespace hy
