#pragma once

#include "core/CoreFixture.h"

#include <QString>

namespace reporttest_admin {

// E100's revenue codes: five with access on (two named so that "_" and "%" would be wildcards), one with
// access off; E200's computed tomography. Names begin with the letters the searches type.
inline const QString RevenuesSql = R"SQL(
INSERT INTO Clinical_Area..tbGenericAccess (UserID, RevenueID, RevenueName, RevTransSetting, Status) VALUES
  ('E100', 'LB', 'LABORATORY', 'Y', 1),
  ('E100', 'XR', 'X-RAY', 'Y', 1),
  ('E100', 'RX', 'RADIOLOGY EXTRAS', 'Y', 1),
  ('E100', 'DS', 'LB_SPECIAL', 'Y', 1),
  ('E100', 'DT', 'LBXSPECIAL', 'N', 1),
  ('E100', 'PC', '100% CHARGES', 'Y', 1),
  ('E100', 'US', 'ULTRASOUND', 'Y', 0),
  ('E200', 'CT', 'CT SCAN', 'Y', 1);
INSERT INTO Build_File..tbCoRevenueCode (RevenueID, ItemName) VALUES ('LB', 'LABORATORY'), ('XR', 'X-RAY');
)SQL";

} // namespace reporttest_admin
