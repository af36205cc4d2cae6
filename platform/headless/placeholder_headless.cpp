// Placeholder so the object library has a source until its first real file lands; delete it then.
