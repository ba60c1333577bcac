// The curve kernel's sources join this library as they are written.
