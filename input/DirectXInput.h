// The keyboard device through which the game flow reads keys. It keeps the call order of a
// DirectInput device (create the input object, create a device by its GUID, acquire, read the
// device state) but owns no device of the system: every read copies the platform's input
// snapshot, which the window thread's event pump keeps up to date (platform/Input.h). The mouse
// itself is read through Mouse, not here.
//
// One process-wide instance. It takes no lock of its own: the snapshot is copied under the
// platform's input mutex. GetKeyboardState and ReadKey belong to the game thread, Acquire and
// Unacquire to the window thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "world/IdGrid.h"

// A device class identifier: 16 bytes compared whole.
struct InputGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
bool operator==(const InputGuid& a, const InputGuid& b);

// The two device classes the program creates.
extern const InputGuid GUID_SysKeyboard;
extern const InputGuid GUID_SysMouse;

class DirectXInput {
public:
    enum Device : int32_t { kNoDevice = 0, kOtherDevice = 1, kMouseDevice = 2, kKeyboardDevice = 3 };
    // The keys ReadKey reports, with the character it returns for each, in table order.
    struct KeyEntry {
        char character;
        uint8_t scanCode;  // DirectInput numbering, as the snapshot's key bytes
    };
    static constexpr size_t kKeyCount = 44;
    static const std::array<KeyEntry, kKeyCount>& KeyTable();

    static DirectXInput& Instance();
    DirectXInput();
    virtual ~DirectXInput() = default;
    DirectXInput(const DirectXInput&) = delete;
    DirectXInput& operator=(const DirectXInput&) = delete;

    // The process-wide created flag (of the facade, not of an instance).
    void Create();
    bool IsCreated() const;
    void Release();

    // Keyboard for GUID_SysKeyboard, mouse for GUID_SysMouse, "other" for any other GUID.
    void CreateDevice(const InputGuid& guid);
    Device DeviceKind() const { return device_; }
    // Nothing to do: kept so that callers follow the device order.
    void Acquire() {}
    void Unacquire() {}

    // Keyboard device only: the snapshot's 256 key bytes into `keys`; any other device leaves
    // `keys` as it was.
    void GetKeyboardState(uint8_t (&keys)[256]);
    // Keyboard device only (else 0): one key at a time, reported when it is released. While no key
    // is remembered, the last key of the table found down is remembered and 0 returned; once the
    // remembered key is up, its character is returned and it is forgotten.
    char ReadKey();
    char HeldKey() const { return heldKey_; }

    // Mouse device only (false otherwise): the snapshot's pointer position.
    bool GetMousePos(int32_t& x, int32_t& y);
    // Mouse device only: the rectangle of the attached grid, its width and height.
    void SetMouseRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Mouse device only: attaches the grid (not owned) and derives the cell size from the
    // rectangle: width / (grid width - 1), height / (grid height - 1); a grid one cell wide or high
    // (or none) gives the size 0 and no cell is reported.
    void SetMouseGrid(const IdGrid* grid);
    int32_t CellWidth() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }
    // Mouse device with a grid and a cell size only (false otherwise, nothing written): the cell
    // under the pointer, ((x + 48) / cell width, (y - 8) / cell height), when the grid holds a
    // non-zero value there, else (0, 0); `button` becomes 1 + the index of the last button down
    // (1 left ... 4 the fourth) and stays as it was when none is down.
    bool GetMouseCell(int32_t& cellX, int32_t& cellY, int32_t& button);

    // A failure of the input devices: writes the message to the debug log, records it as exit
    // error 1 and asks the program to exit.
    static void ShowInputError(int32_t code, const std::string& detail, uint32_t value);
    // Its message: text 155 with the value put in its placeholder, " Input error " and the code,
    // then " Debug Information: " and the detail when there is one.
    static std::string InputErrorText(const std::string& text155, int32_t code, const std::string& detail,
                                      uint32_t value);

private:
    Device device_ = kNoDevice;
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0, width_ = 0, height_ = 0;
    const IdGrid* grid_ = nullptr;
    int32_t cellWidth_ = 1, cellHeight_ = 1;
    char heldKey_ = 0;
    uint8_t keyBuffer_[256] = {};
};
