#pragma once
// Registers the marketing pages with the route table.
void registerMarketingPages();
