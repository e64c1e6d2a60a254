#pragma once
// The supplier list's edit and delete alerts: the ports every supplier list controller is made with.
#include "ui/pages/basic_material/supplier/supplier_list_logic.h"

SupplierAlertPorts supplierAlertPorts();
