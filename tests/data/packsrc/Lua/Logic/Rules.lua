return { rules = true }
