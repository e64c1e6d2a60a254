#pragma once
// Points the endpoint classes' hooks at the program's own services.
void installApiSources();
