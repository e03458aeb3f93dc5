// The English stand-in texts of the options window (categories, rows, buttons) and of the settings
// window (volumes, brightness, chat-log file, character switch, links).
#include "tools/demodata/DemoData.h"

namespace demodata {

void AddOptionsTexts(std::map<int, std::string>& t) {
    const std::map<int, std::string> texts = {
        // Categories and buttons.
        {1297, "Chat"}, {1298, "Combat"}, {1299, "Display"}, {1300, "Interface"}, {1301, "Legacy"},
        {1302, "Logging"}, {1303, "Macro"}, {1304, "Radar"}, {1305, "Video"},
        {1306, "Reset"}, {1307, "Reset GUI"}, {580, "Low CPU"},
        {741, "Every option back to its default"}, {579, "Options for a slow computer"},
        {1190, "Put every window back in its default place?"},
        {738, "Confirm"}, {739, "Close without changing anything"},
        // Chat.
        {1175, "Show the chat log"}, {1192, "Bigger chat text"}, {1202, "Dark chat log background"},
        {735, "Transparent chat font"}, {1361, "Time of each chat line"}, {1363, "Enter opens the chat line"},
        {1367, "Remove capitals in chat"}, {1381, "Emotes from keywords in local chat"},
        // Combat.
        {1283, "Click to move"}, {1277, "Show the attack range on the maps"}, {1292, "Ctrl casts again"},
        {904, "Lock the target"}, {1328, "A click releases the locked target"}, {1294, "Remember the combat mode"},
        {1089, "Show damage"}, {1090, "Show healing"}, {1288, "Announce deaths (PvP)"},
        {1316, "Announce bosses (Raids)"}, {1282, "Show endless effects in the effect bar"},
        {1281, "Hit effects"}, {1290, "Dodged text"}, {1289, "Parried text"}, {1291, "Stunned text"},
        {1260, "Gold messages of monsters"}, {1296, "Identify objects by themselves"},
        {1314, "Ctrl+C casts on party members"},
        // Display.
        {899, "Seraph animation"}, {1276, "Only my spell effects"}, {1366, "Only players' spell effects"},
        {1265, "Fewer spell effects"}, {1218, "Chests as lists"}, {897, "Transparent objects"},
        {1060, "Animated scenery"}, {958, "Item information"}, {1173, "Weather"}, {1177, "Party members on screen"},
        {1370, "Show cloaks and wings"}, {1375, "World zoom"},
        // Interface.
        {1191, "Windows can be moved"}, {900, "Active effects window"}, {1203, "Health bar of the target"},
        {1337, "Life and mana values"}, {1339, "Values in the compact displays"},
        {1340, "Armour in the compact displays"}, {1338, "Life and mana in percent"}, {1341, "Show the highest life"},
        {1335, "Life window"}, {1280, "Small compact display"}, {1284, "Medium compact display"},
        {1334, "Large compact display"}, {1336, "Compact display in combat mode"},
        {1262, "Horizontal effect bar"}, {965, "Short main bar"}, {1362, "Mark items from macros"},
        // Legacy.
        {1014, "New selection mode"}, {1206, "Old music"}, {1234, "Old texts"}, {1330, "Walk with W, A, S, D"},
        {1369, "Remember the W, A, S, D mode"}, {1346, "Monster messages"}, {1347, "F1 refreshes"},
        // Logging.
        {891, "Log characters' lines"}, {1209, "Log lines said to me"}, {892, "Log players' lines"},
        {893, "Write the chat log file"},
        // Macro.
        {1176, "One-click macros"}, {733, "Hide the macro bar"}, {1266, "Hide quantities on the macro bar"},
        {732, "Remaining item times"}, {1329, "The same macro more than once"},
        // Radar.
        {1174, "Show a map"}, {1321, "The old map instead of the radar"}, {1204, "My position on the radar"},
        {1323, "Radar buttons"}, {1326, "Radar position text"}, {967, "My position on the large map"},
        {968, "Large map buttons"}, {969, "Large map position text"}, {1268, "Monsters on the maps"},
        {1269, "Characters on the maps"}, {1270, "Objects on the maps"}, {1267, "Players on the maps"},
        {1278, "The attack range needs a game view of at least 1600 x 800."},
        // Video.
        {1205, "32 frames a second"}, {1271, "64 frames a second"}, {1259, "Windowed"},
        {1279, "Windowed full screen"}, {1320, "The window can be resized"},
        // The settings window.
        {885, "Sound"}, {887, "Music"}, {1214, "Ambience"}, {888, "Effects"}, {889, "Mute"},
        {1310, "Display"}, {908, "Brightness"}, {744, "Chat log"}, {894, "file name"},
        {942, "Name of the chat log file"}, {474, "Click to change the file name"},
        {475, "One file name, without folders"}, {598, "Your characters"}, {599, "Play this character"},
        {597, "Switch to the chosen character"}, {1309, "Visit"}, {1264, "Switching character in %d..."},
        {388, "Music volume"}, {747, "Ambience volume"}, {389, "Effects volume"}, {390, "Brightness of the lights"},
        {391, "Sound on or off"},
    };
    for (const auto& [id, text] : texts) t.emplace(id, text);
}

}  // namespace demodata
