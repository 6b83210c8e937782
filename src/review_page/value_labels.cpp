#include "review_page/value_labels.h"

#include <utility>

namespace examview {

namespace {

constexpr std::pair<std::string_view, const char*> kLabels[] = {
    {"hr_bpm", "ЧСС, уд/мин"},
    {"pep_ms", "PEP, мс"},
    {"rb_ms", "R–B, мс"},
    {"lvet_ms", "LVET, мс"},
    {"dzdt_max", "(dZ/dt)max, отсч."},
    {"dzdt_max_ohm_s", "(dZ/dt)max, Ом/с"},
    {"pep_lvet_ratio", "PEP/LVET"},
    {"heather_ohm_s2", "Индекс Хизер, Ом/с²"},
    {"tfc_per_kohm", "TFC (1000/Z0), 1/кОм"},
    {"sv_kubicek_ml", "УО по Кубичеку, мл"},
    {"sv_sramek_ml", "УО по Шрамеку, мл"},
    {"co_l_min", "СВ, л/мин"},
    {"bsa_m2", "ППТ, м²"},
    {"ci_l_min_m2", "СИ, л/мин/м²"},
    {"map_mmhg", "АД среднее, мм рт. ст."},
    {"svr_dyn_s_cm5", "ОПСС, дин·с/см⁵"},
};

}  // namespace

std::string valueLabel(std::string_view name) {
    for (const auto& [key, label] : kLabels) {
        if (key == name)
            return label;
    }
    return std::string(name);
}

}  // namespace examview
