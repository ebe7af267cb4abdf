// Placeholder: writes no textures yet.
int main() { return 0; }
