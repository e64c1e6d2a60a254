#pragma once
// Registers the marketing pages with the route table and the marketing tab with the frame; every
// marketing controller is made with these ports.
#include "ui/pages/marketing/common/marketing_ports.h"

void registerMarketingPages(MarketingPorts ports);
