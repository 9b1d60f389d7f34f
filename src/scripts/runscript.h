// Starting plot scripts. A started script becomes the top one, and runs when the interpreter next does.
//
//     start_script(definition.script, triggers::Npc, {definition.scriptarg, reference});
#pragma once

#include <initializer_list>
#include <string_view>

namespace zyr {

// What starts a script, and by which rules.
struct ScriptTrigger {
    std::string_view reason;           // For error messages.
    bool newcall = true;               // The script below is suspended, rather than given the new one's result.
    bool double_trigger_check = true;  // A script does not start on top of itself, unless the game allows that.
    int table = 1;                     // The trigger table in which high ids are looked up; 0 for none.
};

namespace triggers {

constexpr ScriptTrigger NewGame{"newgame"};
constexpr ScriptTrigger LoadGame{"loadgame"};
constexpr ScriptTrigger MapEntry{"map"};
constexpr ScriptTrigger AfterBattle{.reason = "afterbattle", .double_trigger_check = false};
constexpr ScriptTrigger EachStep{"eachstep"};
constexpr ScriptTrigger InsteadOfBattle{"rand-battle"};
constexpr ScriptTrigger Death{.reason = "death", .double_trigger_check = false};
constexpr ScriptTrigger Npc{"NPC"};
constexpr ScriptTrigger AfterTextBox{"textbox"};
constexpr ScriptTrigger InsteadOfTextBox{"instead"};
constexpr ScriptTrigger MenuClose{"menu on-close"};
constexpr ScriptTrigger Inn{.reason = "inn", .double_trigger_check = false};
constexpr ScriptTrigger OnKey{"on-key"};
constexpr ScriptTrigger Timer{.reason = "timer", .double_trigger_check = false, .table = 0};
constexpr ScriptTrigger VehicleMount{"vehicle on-mount"};
constexpr ScriptTrigger VehicleDismount{"vehicle on-dismount"};
constexpr ScriptTrigger ForcedDismount{"dismount"};
constexpr ScriptTrigger Call{.reason = "indirect", .newcall = false, .double_trigger_check = false, .table = 0};
constexpr ScriptTrigger CallById{.reason = "indirect", .newcall = false, .double_trigger_check = false};

// Without `newcall`, the item was used by the running script, which gets the result.
constexpr ScriptTrigger menu_item(bool newcall) {
    return {.reason = "menuitem", .newcall = newcall, .double_trigger_check = newcall};
}

}  // namespace triggers

enum class ScriptStart {
    Failed,  // An error has been reported.
    Started,
    Nothing,  // Id 0, a trigger without a script, or the double-trigger rule.
};

ScriptStart runscript(int id, const ScriptTrigger& trigger);

// Gives the script that has just started an argument. One that it does not declare is dropped.
void setscriptarg(int arg, int value);

// The two together. True when the script started.
bool start_script(int id, const ScriptTrigger& trigger, std::initializer_list<int> args = {});

// Game data may hold a trigger number from here up in place of a script id.
constexpr int FirstTriggerNumber = 16384;

// The script id that `trigger` stands for. A trigger whose script was never imported is reported, and gives 0.
int decodetrigger(int trigger, int table);

void killallscripts();

// Stops all scripts and empties the cache.
void resetinterpreter();

}  // namespace zyr
