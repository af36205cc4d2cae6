// Placeholder until the program's first files land; delete it then.
