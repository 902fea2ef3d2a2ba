// Loads like a deliverable but exports something else in place of the entry point.
extern "C" int NotTheSpringEntry() { return 0; }
