#include "engine/design.h"

#include "engine/text.h"

namespace korvena {

MainFormState::MainFormState()
    : frequencyText("50"),
      supplyText{"10,8", "12", "14,4"},
      outputVoltageText{"25", "", "", ""},
      outputPowerText{"200", "", "", ""},
      wireDiameterText{"0,63", "0,63", "0,63", "0,63", "0,63"},
      coreName("R 40.0/25.0/11.0 Россия"_cp) {}

}  // namespace korvena
