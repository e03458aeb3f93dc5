#include "Interface/character/TrainerMessages.h"

#include <stdexcept>

#include "Interface/character/V3_TrainDlg.h"
#include "Interface/character/V3_TrainProfDlg.h"

namespace trainmsg {
namespace {
// The least bytes of a row (every string empty).
constexpr size_t kPointRow = 1 + 2 + 2 + 2 + 4 + 2;
constexpr size_t kChoiceRow = 1 + 2 + 4 + 2 + 2 + 4 + 4;
constexpr size_t kProfessionRow = 1 + 1 + 2 + 2 + 4 + 2;

// A list message: its head (read by `readHead`), a u16 row count that the bytes left can hold at
// `leastRowBytes` a row, and the rows (each read by `readRow`); nothing when the message is short.
template <class List, class ReadHead, class ReadRow>
std::optional<List> DecodeTrainerList(VRKPacket& packet, size_t leastRowBytes, ReadHead readHead, ReadRow readRow) {
    try {
        List list;
        readHead(list);
        const size_t count = packet.CheckedCount(packet.Get16(), leastRowBytes);
        for (size_t i = 0; i < count; ++i) {
            typename decltype(list.rows)::value_type e;
            readRow(e);
            list.rows.push_back(std::move(e));
        }
        return list;
    } catch (const VRKPacketException&) {
        return std::nullopt;
    }
}
}  // namespace

std::optional<TrainList> DecodePoints(VRKPacket& packet) {
    return DecodeTrainerList<TrainList>(
        packet, kPointRow, [&](TrainList& list) { list.points = packet.Get16(); },
        [&](TrainEntry& e) {
            e.enabled = packet.Get8() != 0;
            e.id = packet.Get16();
            e.current = packet.Get16();
            e.base = e.current;
            e.maximum = packet.Get16();
            e.cost = packet.Get32();
            e.name = packet.GetString();
        });
}

std::optional<TrainList> DecodeChoices(VRKPacket& packet) {
    return DecodeTrainerList<TrainList>(
        packet, kChoiceRow, [&](TrainList& list) { list.points = packet.Get16(); },
        [&](TrainEntry& e) {
            e.enabled = packet.Get8() != 0;
            e.id = packet.Get16();
            e.cost = packet.Get32();
            e.name = packet.GetString();
            e.detail = packet.GetString();
            e.pointCost = packet.Get32();
            e.iconId = packet.Get32();
        });
}

std::optional<ProfessionList> DecodeProfessions(VRKPacket& packet) {
    return DecodeTrainerList<ProfessionList>(
        packet, kProfessionRow,
        [&](ProfessionList& list) {
            for (uint16_t& v : list.values) v = packet.Get16();
            list.gold = packet.Get32();
        },
        [&](TrainProfEntry& e) {
            e.state = packet.Get8();
            e.kind = packet.Get8();
            e.id = packet.Get16();
            e.value = packet.Get16();
            e.cost = packet.Get32();
            e.name = packet.GetString();
        });
}
}  // namespace trainmsg

void HandleTrainPointsMessage(VRKPacket& packet) {
    if (auto l = trainmsg::DecodePoints(packet)) V3_TrainDlg::GetInstance().SetSkillPointList(l->points, l->rows);
}

void HandleTrainChoicesMessage(VRKPacket& packet) {
    if (auto l = trainmsg::DecodeChoices(packet)) V3_TrainDlg::GetInstance().SetSkillChoiceList(l->points, l->rows);
}

void HandleTrainProfessionsMessage(VRKPacket& packet) {
    if (auto l = trainmsg::DecodeProfessions(packet))
        V3_TrainProfDlg::GetInstance().SetProfessions(l->values, l->gold, l->rows);
}

void RegisterTrainerHandlers(void (*registerHandler)(uint16_t, void (*)(VRKPacket&))) {
    registerHandler(trainmsg::kPoints, &HandleTrainPointsMessage);
    registerHandler(trainmsg::kChoices, &HandleTrainChoicesMessage);
    registerHandler(trainmsg::kProfessions, &HandleTrainProfessionsMessage);
}
