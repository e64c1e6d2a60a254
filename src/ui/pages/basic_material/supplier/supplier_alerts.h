#pragma once
// The supplier controller's edit and delete alerts, filled in at start-up.
void installSupplierAlerts();
