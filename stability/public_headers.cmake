# The engine's public headers, below stability/: what the interface may
# include, closed under inclusion (each includes only headers of this list).
# The build's include seam links these alone into the interface's include
# path; tests/check_layers.cmake reads the same list.
set(STABILITY_PUBLIC_HEADERS
    errors.h
    json.h
    numfmt.h
    registration.h
    registry.h
    results.h
    tables/store.h
    tables/table.h)
