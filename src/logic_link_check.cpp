// Linked with every object of the controllers' library and no Qt Widgets (src/CMakeLists.txt);
// it is built, never run.
int main() { return 0; }
