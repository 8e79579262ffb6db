// Linked with every object of mixwright_core and no widget library: it builds only while no
// logic file needs a widget, whether or not another program pulls that file in.
int main() { return 0; }
