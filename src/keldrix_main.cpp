// Placeholder until the shell lands: the program's entry point.
int main() { return 0; }
