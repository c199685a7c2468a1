return "login view"
