// Placeholder so the target has a source until the hook library lands; delete it then.
