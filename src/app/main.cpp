// Placeholder entry point; the command line arrives with the game driver.
int main() { return 0; }
