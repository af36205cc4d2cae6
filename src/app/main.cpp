// The executable's entry: everything else of the program lives in the porlen_app library.
int main(int, char**) { return 0; }
