#include "beats/reason_json.h"

namespace examview {

void writeReason(JsonLine& json, const Reason& reason) {
    json.open();
    json.text("code", reasonKey(reason.code));
    json.text("text", englishText(reason));
    json.close();
}

void writeReasons(JsonLine& json, const std::vector<Reason>& reasons) {
    json.openList();
    for (const Reason& reason : reasons) {
        writeReason(json, reason);
    }
    json.closeList();
}

}  // namespace examview
