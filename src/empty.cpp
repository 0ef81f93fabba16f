// A layer whose folder holds no sources yet still forms a library.
