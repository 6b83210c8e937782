#include "tool/calibration_options.h"

namespace examview {

void CalibrationOptions::addTo(CLI::App& command) {
    m_gainOption =
        command.add_option("--icg-gain", m_icgGain, "Ohm/s of dZ/dt per count of channel 2");
    m_z0Option = command.add_option("--z0", m_z0Ohm, "Base impedance Z0, Ohm");
    command.add_option("--rho", m_calibration.rhoOhmCm, "Blood resistivity, Ohm cm")
        ->capture_default_str();
    command.add_option("--cvp", m_calibration.cvpMmHg, "Central venous pressure, mmHg")
        ->capture_default_str();
}

Calibration CalibrationOptions::given() const {
    Calibration result = m_calibration;
    if (m_gainOption != nullptr && m_gainOption->count() > 0) {
        result.icgGainOhmPerSPerCount = m_icgGain;
    }
    if (m_z0Option != nullptr && m_z0Option->count() > 0) {
        result.z0Ohm = m_z0Ohm;
    }
    return result;
}

}  // namespace examview
