// Placeholder until the resource table lands; delete it then.
